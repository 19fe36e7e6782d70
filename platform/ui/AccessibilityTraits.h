#pragma once

class QLabel;
class QWidget;

// What a screen reader hears of views beyond what their classes say by themselves:
// - a label marked as a heading (a screen's title) is heard as a heading;
// - a label marked live (a line that tells what a screen will do) is a notification, spoken
//   again whenever announceChange() follows a change of its text;
// - a plain frame is a group, or a separator when it is one point thick, never a "frame" (the
//   role of windows);
// - a text field with secure entry is a password field whose text, caret and changes are not
//   exposed: its events carry neither the characters typed nor their count.
// Main thread only.
namespace AccessibilityTraits {

// Installs the interfaces above; the widgets concerned call it from their constructors.
void install();

void markHeading(QLabel* label);
void markLive(QLabel* label);
// Speaks a live label's new text.
void announceChange(QLabel* label);

// Drops the interface made for widget, so the next one asked for fits what the widget has
// become (a label marked, a field made secure).
void refreshInterface(QWidget* widget);

}  // namespace AccessibilityTraits
