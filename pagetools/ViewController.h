#pragma once

#include <QList>
#include <QUrl>
#include <memory>

#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class ViewController;
}

// A small screen that joins picked PDFs in memory and shows the result in a page view above
// itself; it writes nothing. Reached through the storyboard only.
class ViewController : public UIViewController, public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The copies made by the picks, in pick order; the same copy may stand twice.
    QList<QUrl> arrayUrls;

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;

public Q_SLOTS:
    void btnpressed();
    void mergeBtn();

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::ViewController> ui_;
};
