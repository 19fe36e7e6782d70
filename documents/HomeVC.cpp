#include "documents/HomeVC.h"

#include "platform/foundation/Bundle.h"
#include "ui_HomeVC.h"

HomeVC::HomeVC(QObject* parent) : BaseVC(parent), ui_(std::make_unique<Ui::HomeVC>()) {}

HomeVC::~HomeVC() = default;

void HomeVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    setView(view);
}

void HomeVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(NSLocalizedString(QStringLiteral("Documents")));
}
