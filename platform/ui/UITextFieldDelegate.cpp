#include "platform/ui/UITextFieldDelegate.h"

#include <QValidator>

#include "platform/ui/UITextField.h"

namespace {

// Sits in the line edit as its validator: the line edit validates every change of its text and
// takes an edit back when the validator calls it invalid. An edit made by the user always leaves
// an undo step; text set by code clears the undo history, so it passes unasked.
class DelegateValidator : public QValidator {
public:
    DelegateValidator(UITextField* field, UITextFieldDelegate* delegate)
        : QValidator(field), field_(field), delegate_(delegate), accepted_(field->text()) {}

    State validate(QString& input, int&) const override {
        if (input == accepted_) return Acceptable;
        if (!field_->isUndoAvailable()) {
            accepted_ = input;
            return Acceptable;
        }
        const QString before = accepted_;
        qsizetype prefix = 0;
        const qsizetype shorter = qMin(before.size(), input.size());
        while (prefix < shorter && before.at(prefix) == input.at(prefix)) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before.at(before.size() - 1 - suffix) == input.at(input.size() - 1 - suffix)) {
            ++suffix;
        }
        const NSRange range{prefix, before.size() - prefix - suffix};
        const QString replacement = input.mid(prefix, input.size() - prefix - suffix);
        if (!delegate_->textFieldShouldChangeCharactersInRange(field_, before, range, replacement)) return Invalid;
        accepted_ = input;
        return Acceptable;
    }

private:
    UITextField* field_;
    UITextFieldDelegate* delegate_;
    mutable QString accepted_;
};

}  // namespace

void setTextFieldDelegate(UITextField* textField, UITextFieldDelegate* delegate) {
    const QValidator* previous = textField->validator();
    textField->setValidator(delegate ? new DelegateValidator(textField, delegate) : nullptr);
    delete previous;
}
