#include "pagetools/PageImageView.h"

PageImageView::PageImageView(QWidget* parent) : UIImageView(parent) {
    setContentMode(ContentMode::scaleAspectFit);
}

void PageImageView::setPageImage(const PageImage& page) {
    page_ = page;
    drawPage();
}

void PageImageView::resizeEvent(QResizeEvent* event) {
    UIImageView::resizeEvent(event);
    drawPage();
}

void PageImageView::drawPage() {
    if (!page_ || size().isEmpty()) return;
    setImage(UIImage(page_->thumbnail(QSizeF(size()), devicePixelRatioF())));
}
