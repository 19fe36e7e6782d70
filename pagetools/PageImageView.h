#pragma once

#include <optional>

#include "pagetools/PageImage.h"
#include "platform/ui/UIImageView.h"

// An image view showing a page picture drawn at the view's own size, whenever it gets one. A
// picture it no longer needs (the card shows another page, or goes) is not drawn.
class PageImageView : public UIImageView {
    Q_OBJECT

public:
    explicit PageImageView(QWidget* parent = nullptr);
    ~PageImageView() override;

    void setPageImage(const PageImage& page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawPage();

    std::optional<PageImage> page_;
    quint64 drawing_ = 0;  // the thumbnail being drawn
};
