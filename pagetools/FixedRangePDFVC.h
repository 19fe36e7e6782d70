#pragma once

#include <QUrl>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class FixedRangePDFVC;
}
class UIButton;
class UILabel;
class UITextField;

// The fixed-range split: cuts one PDF into documents of a typed number of consecutive pages each,
// the last holding what is left, and shows how many documents that gives. After a split the
// navigation stack goes back to its root.
class FixedRangePDFVC : public UIViewController, public UITextFieldDelegate {
    Q_OBJECT

public:
    explicit FixedRangePDFVC(QObject* parent = nullptr);
    ~FixedRangePDFVC() override;

    // The PDF to split; set before the screen loads.
    std::optional<QUrl> fileurl;
    // The page count, taken when the screen loads.
    qint64 totalPages = 0;
    // The document count shown.
    qint64 fixedRange = 0;
    // Pages per new document; never 0, negative after a typed negative number.
    qint64 rangeValue = 1;
    std::optional<LocalFileManager> localFileManager;
    UIView* splitDocView = nullptr;
    UILabel* totalPagesLbl = nullptr;
    UITextField* rangeTF = nullptr;
    UILabel* pdfDocWillBeGeneratedLbl = nullptr;
    UIButton* fixedRangeBtn = nullptr;

    void viewDidLoad() override;

    // Writes the chunks of rangeValue pages as documents numbered from 1, on a worker while an
    // overlay covers the screen, then tells the user how it went.
    void splitIntoFixedRanges();

    // A typed 0 is refused; any other whole number becomes rangeValue and updates the count;
    // empty or other text is let through and changes nothing.
    bool textFieldShouldChangeCharactersInRange(UITextField* textField, const QString& text, NSRange range,
                                                const QString& replacement) override;

public Q_SLOTS:
    void fixedRangeBtnPressed(UIButton* sender);
    void leftBarBtnPressed();

protected:
    void loadView() override;

private:
    void showSplitSucceeded();
    void showSplitFailed(const QString& reason = {});
    void showDocumentCount();

    std::unique_ptr<Ui::FixedRangePDFVC> ui_;
};
