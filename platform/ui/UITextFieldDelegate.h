#pragma once

#include <QString>
#include <QtGlobal>

class UITextField;

// A stretch of text in UTF-16 code units.
struct NSRange {
    qsizetype location = 0;
    qsizetype length = 0;
};

// Asked by a text field before an edit made by the user (typing, deleting, pasting, cutting)
// changes its text. Text set by code is never asked about.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;

    // The edit would replace `range` of `text` (the field's text before the edit) with
    // `replacement`. False refuses the edit: the field keeps its text.
    virtual bool textFieldShouldChangeCharactersInRange(UITextField* textField, const QString& text, NSRange range,
                                                        const QString& replacement) {
        Q_UNUSED(textField);
        Q_UNUSED(text);
        Q_UNUSED(range);
        Q_UNUSED(replacement);
        return true;
    }
};

// Makes delegate the one asked about textField's edits (null: none). The delegate is not owned;
// the screen that owns the field is the usual delegate.
void setTextFieldDelegate(UITextField* textField, UITextFieldDelegate* delegate);
