#pragma once

class QWidget;

// Shows only a rounded card of the view: its bounds inset by verticalInset above and below, with
// corners of cornerRadius. The mask follows the view's size; a later call replaces it.
void maskAsCard(QWidget* view, double cornerRadius, double verticalInset);
