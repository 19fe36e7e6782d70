#pragma once

#include <QUrl>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class SplitPDFVC;
}
class UIButton;
class UILabel;
class UITapGestureRecognizer;

// The split screen: writes every page of one PDF as a document of its own into the app folder,
// once the user has chosen "extract all pages". Its fixed-range panel opens FixedRangePDFVC for
// the same file. Pushed by the tools grid with fileurl set.
class SplitPDFVC : public UIViewController {
    Q_OBJECT

public:
    explicit SplitPDFVC(QObject* parent = nullptr);
    ~SplitPDFVC() override;

    UIView* fixedRangeView = nullptr;
    UIButton* extractAllPagesSelectionBtn = nullptr;
    UIButton* splitPDFBtn = nullptr;
    std::optional<LocalFileManager> localFileManager;
    bool isExtractPDFPages = false;
    // The PDF to split; set before the screen loads.
    std::optional<QUrl> fileurl;
    UILabel* fixedRangeLbl = nullptr;
    UILabel* assignFixedIntervalLbl = nullptr;
    UILabel* extractAllPagesLbl = nullptr;
    UILabel* everySinglePdFLbl = nullptr;

    void viewDidLoad() override;

    // While "extract all pages" is on: writes each page as a document named with its page
    // number, then tells the user; the file is split on a worker while an overlay covers the
    // screen. Nothing happens when the file does not open as a PDF.
    void splitIntoSinglePages();

public Q_SLOTS:
    void extractAllPagesBtnPressed(UIButton* sender);
    void splitPDFBtnPressed(UIButton* sender);
    void handlefixedRange(UITapGestureRecognizer* sender);
    void leftBarBtnPressed();

protected:
    void loadView() override;

private:
    void showSplitSucceeded();

    std::unique_ptr<Ui::SplitPDFVC> ui_;
};
