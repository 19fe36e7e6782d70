#pragma once

// Registers every scene of the storyboards "Main" and "DocumentPreview": the screen made for
// each identifier and the relationships the scenes set up (the tabs of TabBarVC, the root of
// each navigation controller). Safe to call more than once.
void registerStoryboards();
