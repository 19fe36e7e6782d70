#pragma once

// Switches core dumps of this process off for good (soft and hard limit 0): a dump would hold
// what the process had in memory, passwords typed for lock and unlock among it. Called first
// thing in main() by the app and its helper.
void switchCoreDumpsOff();
