#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class EditTextVC;
}
class UIButton;
class UITextView;

// "Text To PDF": the typed text becomes a document of US-Letter pages in the app folder.
class EditTextVC : public UIViewController {
    Q_OBJECT

public:
    explicit EditTextVC(QObject* parent = nullptr);
    ~EditTextVC() override;

    // The screen from the storyboard "Main".
    static EditTextVC* instantiate();

    UITextView* textView = nullptr;
    UIButton* convertToPDFBtn = nullptr;
    std::optional<LocalFileManager> localFileManager;
    // Runs once the screen has been popped after a successful conversion.
    std::function<void()> onSuccess;

    void viewDidLoad() override;

    // Writes the text's document under a free name in the app folder, tells the user and pops
    // the screen; a failed write keeps the screen as it is.
    void convertTextToPDF(const QString& text);
    // The text in the 14-point system font from 5 points off the top-left corner of a US-Letter
    // page, wrapped within the same margin on the right and continued on further pages with the
    // same margins, so every word is on a page. The document's creator and author are the app's
    // display name.
    static QByteArray renderTextPDF(const QString& text);

public Q_SLOTS:
    void leftBarBtnPressed();
    void nextBtnTapped();

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::EditTextVC> ui_;
};
