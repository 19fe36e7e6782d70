#pragma once

class UIViewController;

// The storyboard's way to the contacts screen, which no screen opens by itself: a "Contacts"
// button on the right of source's navigation bar pushes the scene "ContactsToPDFVC" on
// source's navigation controller, the tab bar hidden. Returns source.
UIViewController* addContactsToPDFSegue(UIViewController* source);
