#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class AppDelegate;
class DocumentPreviewViewController;

// Hidden option for measuring the preview: --measure-preview FILE FIRST TURNS opens FILE in the
// preview as the home list does (its record read first, as the listing did), at page FIRST
// (from 1), then turns TURNS pages forward, each once the page before is on screen. Prints
// "first-page <ms>" (from the start of opening until that page's pixels are on screen), one
// "turn <ms>" per turn (from the turn until the new page's pixels are on screen) and
// "size <w>x<h>" (the drawn page's pixels); then quits. A page over the drawing budget counts as
// shown when its blank paper is. Prints "failed <reason>" and quits when
// the document does not show.
class PreviewMeasurement : public QObject {
public:
    PreviewMeasurement(AppDelegate& delegate, const QString& path, int firstPage, int turns);

private:
    void open();
    void documentOpened();
    void pagePainted(int pageIndex, const QSize& pixels);
    void fail(const char* reason);

    AppDelegate& delegate_;
    const QString path_;
    const int firstPage_;
    int turnsLeft_;
    QPointer<DocumentPreviewViewController> preview_;
    QElapsedTimer clock_;
    int awaited_ = -1;  // the page whose pixels are awaited
    bool opened_ = false;
    QSize drawnSize_;  // of the latest page drawn
};
