#include "conversions/ConvertionsVC.h"

#include "platform/foundation/Bundle.h"
#include "ui_ConvertionsVC.h"

ConvertionsVC::ConvertionsVC(QObject* parent) : BaseVC(parent), ui_(std::make_unique<Ui::ConvertionsVC>()) {}

ConvertionsVC::~ConvertionsVC() = default;

void ConvertionsVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    setView(view);
}

void ConvertionsVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(NSLocalizedString(QStringLiteral("Tools")));
}
