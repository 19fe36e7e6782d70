#pragma once

#include <QPointer>
#include <QWidget>

class UIViewController;

// The card a presented screen's view is shown in. A sheet (page sheet, form sheet, popover) is
// a dialog to screen readers, named by the title of the screen it shows.
class PresentationCard : public QWidget {
    Q_OBJECT

public:
    PresentationCard(QWidget* host, UIViewController* vc, bool sheet);

    bool isSheet() const { return sheet_; }
    // The title of the screen shown: a navigation stack's top screen's, else the screen's.
    QString screenTitle() const;

private:
    QPointer<UIViewController> vc_;
    bool sheet_;
};
