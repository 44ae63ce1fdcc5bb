#pragma once
// The trainer figure every trainer of the catalogue is drawn with ("tpl.trainer"): a
// posable person built from primitives whose hair and two cloth colours the trainer
// paints. Registered once per process.
namespace petloom {

void InstallTrainerTemplate();

}  // namespace petloom
