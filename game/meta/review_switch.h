#pragma once
// Whether rating goes to the in-app review card (on) or the store page (off): the
// "in_app_review" remote switch. Until the remote fetch lands this is the switch's
// shipped default (assets/config/small_popups.json); the fetch replaces this one
// function. Read at the moment the player rates.
namespace petloom {

bool InAppReviewSwitch();

}  // namespace petloom
