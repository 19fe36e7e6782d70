/*
 * Keeps at most one thumbnail request open. A new page, a resize or the view's destruction cancels
 * the pending drawing_ ticket first, and the finished-drawing callback clears that ticket before
 * showing the picture.
 */
#include "pagetools/PageImageView.h"

PageImageView::PageImageView(QWidget* parent) : UIImageView(parent) {
    setContentMode(ContentMode::scaleAspectFit);
}

void PageImageView::setPageImage(const PageImage& page) {
    if (page_) page_->cancelThumbnail(drawing_);
    drawing_ = 0;
    page_ = page;
    drawPage();
}

void PageImageView::resizeEvent(QResizeEvent* event) {
    UIImageView::resizeEvent(event);
    drawPage();
}

PageImageView::~PageImageView() {
    if (page_) page_->cancelThumbnail(drawing_);
}

void PageImageView::drawPage() {
    if (page_) page_->cancelThumbnail(drawing_);
    drawing_ = 0;
    // With no page, or a zero size, nothing is requested.
    if (!page_ || size().isEmpty()) return;
    // Blanks the old picture so it does not stay on screen while the new one draws.
    setImage(UIImage());
    drawing_ = page_->drawThumbnail(QSizeF(size()), devicePixelRatioF(), this, [this](const QImage& image) {
        drawing_ = 0;
        setImage(UIImage(image));
    });
}
