#include "platform/ui/UIDocumentPickerViewController.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/pdf/PDFFileProbe.h"
#include "platform/pdf/PDFHeader.h"
#include "platform/ui/DocumentPickerInbox.h"
#include "platform/ui/UIView.h"

namespace {

constexpr int kSheetBottomOverhang = 12;
// Below this width the places sit above the list of files, side by side, instead of beside it.
constexpr int kSideBySideWidth = 560;
constexpr int kSidebarWidth = 150;

// The user-defaults key under which the folder of the last pick of these types is kept.
QString lastFolderKey(const QStringList& documentTypes) {
    return QStringLiteral("DocumentPickerFolder.") + documentTypes.join(QLatin1Char(','));
}

struct TypeEntry {
    QString type;
    const char* kind;  // the filter's name, translated with the picker's tr()
    QStringList patterns;
};

const QList<TypeEntry>& typeEntries() {
    static const QList<TypeEntry> entries{
        {UTType::pdf, QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "PDF documents"), {QStringLiteral("*.pdf")}},
        {UTType::plainText,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Text documents"),
         {QStringLiteral("*.txt"), QStringLiteral("*.text")}},
        {UTType::rtf, QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Text documents"), {QStringLiteral("*.rtf")}},
        {UTType::wordDocument,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Word documents"),
         {QStringLiteral("*.doc")}},
        {UTType::wordOpenXML,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Word documents"),
         {QStringLiteral("*.docx")}},
        {UTType::excelSpreadsheet,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Excel workbooks"),
         {QStringLiteral("*.xls")}},
        {UTType::spreadsheetOpenXML,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Excel workbooks"),
         {QStringLiteral("*.xlsx")}},
        {UTType::powerpointPresentation,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "PowerPoint presentations"),
         {QStringLiteral("*.ppt")}},
        {UTType::presentationOpenXML,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "PowerPoint presentations"),
         {QStringLiteral("*.pptx")}},
        {UTType::image,
         QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "Images"),
         {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.heic"),
          QStringLiteral("*.gif"), QStringLiteral("*.bmp"), QStringLiteral("*.webp"), QStringLiteral("*.tif"),
          QStringLiteral("*.tiff")}},
        {UTType::item, QT_TRANSLATE_NOOP("UIDocumentPickerViewController", "All files"), {QStringLiteral("*")}},
    };
    return entries;
}

QList<QUrl> localFileURLs(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(fileURLWithPath(path));
    return urls;
}

enum class Content { pdf, other, unreadable };

// What the first bytes of a file say. Never blocks: a FIFO or a device counts as unreadable.
Content headerOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Content::unreadable;
    struct stat st {};
    char head[1024];
    ssize_t length = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) length = ::read(fd, head, sizeof head);
    ::close(fd);
    if (length < 0) return Content::unreadable;
    return hasPDFHeader(QByteArray::fromRawData(head, length)) ? Content::pdf : Content::other;
}

// A file is taken for a PDF as the PDF layer opens one: with a header near its start, or, without
// one, when its structure parses (read by the open check, under its budget).
Content contentOf(const QString& path) {
    const Content header = headerOf(path);
    if (header != Content::other) return header;
    return probePDFFile(path).status == PDFFileSummary::Status::unreadable ? Content::other : Content::pdf;
}

// The browser inside the picker; a choice the picker refuses keeps it open.
class PickerFileDialog : public QFileDialog {
public:
    PickerFileDialog(QWidget* parent, std::function<bool(const QStringList&)> acceptsChoice)
        : QFileDialog(parent), acceptsChoice_(std::move(acceptsChoice)) {}

    void accept() override {
        if (!acceptsChoice_(selectedFiles())) return;
        QFileDialog::accept();
    }

private:
    std::function<bool(const QStringList&)> acceptsChoice_;
};

}  // namespace

UIDocumentPickerViewController::UIDocumentPickerViewController(const QStringList& documentTypes,
                                                               UIDocumentPickerMode mode, QObject* parent)
    : UIViewController(parent), documentTypes_(documentTypes), mode_(mode) {}

UIDocumentPickerDelegate* UIDocumentPickerViewController::delegate() const {
    if (delegateIsObject_ && !delegateObject_) return nullptr;
    return delegate_;
}

void UIDocumentPickerViewController::setDelegate(UIDocumentPickerDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

void UIDocumentPickerViewController::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (dialog_) dialog_->setFileMode(allows ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

QStringList UIDocumentPickerViewController::nameFiltersForTypes(const QStringList& documentTypes) {
    QStringList patterns;
    for (const QString& type : documentTypes) {
        for (const TypeEntry& entry : typeEntries()) {
            if (entry.type != type) continue;
            for (const QString& pattern : entry.patterns) {
                if (!patterns.contains(pattern)) patterns.append(pattern);
            }
        }
    }
    return patterns;
}

QString UIDocumentPickerViewController::nameFilterForTypes(const QStringList& documentTypes) {
    QStringList kinds;
    for (const QString& type : documentTypes) {
        for (const TypeEntry& entry : typeEntries()) {
            if (entry.type == type && !kinds.contains(tr(entry.kind))) kinds.append(tr(entry.kind));
        }
    }
    const QStringList patterns = nameFiltersForTypes(documentTypes);
    if (patterns.isEmpty()) return tr("No files (-)");
    return (kinds.size() == 1 ? kinds.first() : tr("Documents")) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void UIDocumentPickerViewController::loadView() {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    // A phone sheet runs past the window's bottom edge by its corner radius.
    layout->setContentsMargins(0, 0, 0, kSheetBottomOverhang);
    layout->setSpacing(0);

    auto* message = new QLabel(container);
    message->setObjectName(QStringLiteral("pickerMessage"));
    message->setWordWrap(true);
    message->setContentsMargins(12, 10, 12, 6);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, UIColor::systemRedColor());
    message->setPalette(palette);
    message->hide();
    layout->addWidget(message);

    auto* dialog = new PickerFileDialog(container, [this](const QStringList& paths) { return acceptsChoice(paths); });
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(allowsMultipleSelection_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilterForTypes(documentTypes_));
    dialog->setDirectory(startFolder());
    dialog->setObjectName(QStringLiteral("documentPicker"));
    dialog->setAccessibleName(tr("Document picker"));
    layOutForPhone(dialog);
    layout->addWidget(dialog, 1);
    connect(dialog, &QFileDialog::filesSelected, this,
            [this](const QStringList& paths) { pickDocumentsAtURLs(localFileURLs(paths)); });
    connect(dialog, &QFileDialog::rejected, this, &UIDocumentPickerViewController::cancel);
    dialog_ = dialog;
    message_ = message;
    setView(container);
    dialog->open();
}

QString UIDocumentPickerViewController::startFolder() const {
    if (!directoryURL_.isEmpty()) return urlPath(directoryURL_);
    const QString last = UserDefaults::standard().objectForKey(lastFolderKey(documentTypes_)).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void UIDocumentPickerViewController::rememberFolderOf(const QUrl& picked) const {
    const QString folder = QFileInfo(urlPath(picked)).absolutePath();
    if (QFileInfo(folder).isDir()) UserDefaults::standard().setValue(lastFolderKey(documentTypes_), folder);
}

QList<QUrl> UIDocumentPickerViewController::places() {
    QList<QUrl> urls;
    for (const auto location :
         {QStandardPaths::HomeLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation,
          QStandardPaths::PicturesLocation, QStandardPaths::DesktopLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // Where a folder is not set up, its location falls back to the home folder.
        const QUrl url = QUrl::fromLocalFile(path);
        if (!path.isEmpty() && QFileInfo(path).isDir() && !urls.contains(url)) urls.append(url);
    }
    return urls;
}

// The places beside the list on a wide window; above it, in a row that wraps, at phone width,
// so that the names keep the whole width.
void UIDocumentPickerViewController::fitPlacesToWidth(QFileDialog* dialog) {
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !sidebar) return;
    const bool sideBySide = dialog->width() >= kSideBySideWidth;
    if (sideBySide == (splitter->orientation() == Qt::Horizontal) && splitter->property("fitted").isValid()) return;
    splitter->setProperty("fitted", true);
    splitter->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    sidebar->setFlow(sideBySide ? QListView::TopToBottom : QListView::LeftToRight);
    sidebar->setWrapping(!sideBySide);
    sidebar->setUniformItemSizes(false);  // a row of names of their own widths
    sidebar->setResizeMode(QListView::Adjust);
    sidebar->setSpacing(sideBySide ? 0 : 2);
    sidebar->setMinimumWidth(0);
    sidebar->setMaximumHeight(sideBySide ? QWIDGETSIZE_MAX : sidebar->sizeHintForRow(0) * 2 + 12);
    const int rest = sideBySide ? dialog->width() - kSidebarWidth : dialog->height();
    splitter->setSizes({sideBySide ? kSidebarWidth : sidebar->maximumHeight(), rest});
}

bool UIDocumentPickerViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == dialog_) fitPlacesToWidth(dialog_);
    return UIViewController::eventFilter(watched, event);
}

// The desktop dialog at phone width: the row labels go, so the list of names and the type
// filter get the whole width; the list shows one column of names. The usual places form the
// side bar, named as the desktop names them.
void UIDocumentPickerViewController::layOutForPhone(QFileDialog* dialog) {
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setSizeGripEnabled(false);
    dialog->setSidebarUrls(places());
    nameHomePlace(dialog);
    dialog->installEventFilter(this);
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        if (auto* widget = dialog->findChild<QWidget*>(QLatin1String(name))) widget->hide();
    }
    if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 1; column < tree->header()->count(); ++column) tree->header()->setSectionHidden(column, true);
        tree->header()->setStretchLastSection(true);
        tree->setAccessibleName(tr("Files"));
    }
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setPlaceholderText(tr("File name"));
        name->setAccessibleName(tr("File name"));
    }
    if (auto* folder = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo")))
        folder->setAccessibleName(tr("Folder"));
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        types->setAccessibleName(tr("File type"));
        types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
}

// The side bar names a folder by its own name; the home folder is called Home, as the desktop
// calls it (and again whenever the side bar refreshes its entries).
void UIDocumentPickerViewController::nameHomePlace(QFileDialog* dialog) {
    auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->model()) return;
    QAbstractItemModel* model = sidebar->model();
    sidebar->setAccessibleName(tr("Places"));
    // The side bar lists the places in order; home, when it exists, is the first.
    if (places().value(0) != QUrl::fromLocalFile(QDir::homePath())) return;
    const auto rename = [model] {
        const QModelIndex home = model->index(0, 0);
        if (home.isValid() && home.data(Qt::DisplayRole).toString() != tr("Home"))
            model->setData(home, tr("Home"), Qt::DisplayRole);
    };
    rename();
    connect(model, &QAbstractItemModel::dataChanged, this, rename);
}

bool UIDocumentPickerViewController::acceptsChoice(const QStringList& paths) {
    const bool pdfOnly = !documentTypes_.isEmpty() && documentTypes_.count(UTType::pdf) == documentTypes_.size();
    if (!pdfOnly) return true;
    for (const QString& path : paths) {
        // A file that cannot be read is not refused here: the pick goes on and reports why.
        if (contentOf(path) != Content::other) continue;
        if (message_) {
            message_->setText(
                tr("\u201C%1\u201D is not a PDF file. Choose a PDF document.").arg(QFileInfo(path).fileName()));
            message_->show();
        }
        return false;
    }
    return true;
}

QString UIDocumentPickerViewController::refusalMessage() const {
    return message_ && !message_->isHidden() ? message_->text() : QString();
}

void UIDocumentPickerViewController::pickDocumentsAtURLs(const QList<QUrl>& urls) {
    if (urls.isEmpty()) {
        cancel();
        return;
    }
    const QList<QUrl> chosen = allowsMultipleSelection_ ? urls : urls.mid(0, 1);
    QStringList paths;
    for (const QUrl& url : chosen) paths.append(urlPath(url));
    if (!acceptsChoice(paths)) return;
    rememberFolderOf(chosen.first());
    finish(chosen);
}

void UIDocumentPickerViewController::cancel() {
    finish({});
}

QUrl UIDocumentPickerViewController::originalURL(const QUrl& url) {
    return DocumentPickerInbox::originalURL(url);
}

void UIDocumentPickerViewController::removeStaleCopies() {
    DocumentPickerInbox::removeStaleInboxes();
}

void UIDocumentPickerViewController::finish(const QList<QUrl>& urls) {
    if (finished_) return;
    finished_ = true;
    const QPointer<UIDocumentPickerViewController> self(this);
    if (presentingViewController()) dismissViewControllerAnimated(true);
    if (!self) return;
    UIDocumentPickerDelegate* target = delegate();
    if (!target) return;
    if (urls.isEmpty()) {
        target->documentPickerWasCancelled(this);
    } else if (mode_ == UIDocumentPickerMode::importCopy) {
        // The copies live as long as the delegate call.
        DocumentPickerInbox inbox;
        target->documentPickerDidPickDocumentsAtURLs(this, inbox.importFiles(urls));
    } else {
        target->documentPickerDidPickDocumentsAtURLs(this, urls);
    }
}

bool UIDocumentPickerViewController::accessibilityPerformEscape() {
    cancel();
    return true;
}
