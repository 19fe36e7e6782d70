/*
 * Fills the storyboard registry with a factory for each scene identifier, mostly in "Main" and one
 * in "DocumentPreview". Factories run only when a scene is instantiated. So the TabBarVC factory
 * can itself instantiate HomeVC and ConvertionsVC from "Main" whatever order they are registered
 * in. The tab scene builds its three tabs and their navigation controllers in code.
 */
#include "app/Storyboards.h"

#include "app/AppTabBarController.h"
#include "app/BaseNavigationViewController.h"
#include "app/DocumentsNavugationVC.h"
#include "app/LeftMenuVC.h"
#include "app/SplashVC.h"
#include "app/TabBarVC.h"
#include "common/ShellAppearance.h"
#include "conversions/ContactsToPDFSegue.h"
#include "conversions/ContactsToPDFVC.h"
#include "conversions/ConvertionsVC.h"
#include "conversions/EditTextVC.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/HomeVC.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/FixedRangePDFVC.h"
#include "pagetools/LockPDFVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "pagetools/PDFToPhotosVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "pagetools/SplitPDFVC.h"
#include "pagetools/ViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITabBarItem.h"

namespace {

const QString kMain = QStringLiteral("Main");

// Looks the scene up through the registry that registerStoryboards fills.
UIViewController* instantiateMain(const QString& identifier) {
    return UIStoryboard::storyboardWithName(kMain)->instantiateViewControllerWithIdentifier(identifier);
}

// The tabs: the tools grid, the slot under the raised middle button, the documents list.
TabBarVC* makeTabBarScene() {
    auto* tabs = new TabBarVC;

    // Each tab's root screen is made through the registry and wrapped in a navigation controller;
    // the tools tab gets the large-title kind.
    auto* tools = new BaseNavigationViewController(instantiateMain(QStringLiteral("ConvertionsVC")));
    ShellAppearance::styleNavigationBar(tools->navigationBar());
    tools->tabBarItem().setTitle(NSLocalizedString(QStringLiteral("Tools")));
    tools->tabBarItem().setImage(UIImage::imageNamed(QStringLiteral("tab_tools")));

    // An empty screen whose item is disabled, so tapping the middle item cannot select it; the
    // raised button sits over this slot.
    auto* middleSlot = new UIViewController;
    middleSlot->tabBarItem().setEnabled(false);

    auto* documents = new DocumentsNavugationVC(instantiateMain(QStringLiteral("HomeVC")));
    ShellAppearance::styleNavigationBar(documents->navigationBar());
    documents->tabBarItem().setTitle(NSLocalizedString(QStringLiteral("Documents")));
    documents->tabBarItem().setImage(UIImage::imageNamed(QStringLiteral("tab_documents")));

    // The order gives index 0 to tools, 1 to the middle slot and 2 to documents. AppTabBar's
    // button selects index 0.
    tabs->setViewControllers({tools, middleSlot, documents});
    // The documents list is the tab shown at launch.
    tabs->setSelectedIndex(2);
    return tabs;
}

}  // namespace

void registerStoryboards() {
    // Each call pairs a storyboard name and an identifier with a factory that returns a new
    // controller every time it runs.
    UIStoryboard::registerScene(kMain, QStringLiteral("TabBarVC"), [] { return makeTabBarScene(); });
    // Only this function can reach the private constructor, as the class's friend.
    UIStoryboard::registerScene(kMain, QStringLiteral("AppTabBarController"), [] { return new AppTabBarController; });
    UIStoryboard::registerScene(kMain, QStringLiteral("LeftMenuVC"), [] { return new LeftMenuVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("SplashVC"), [] { return new SplashVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("HomeVC"), [] { return new HomeVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("ConvertionsVC"), [] { return new ConvertionsVC; });
    // The preview has its own storyboard, the one PreviewMeasurement instantiates it from.
    UIStoryboard::registerScene(QStringLiteral("DocumentPreview"), QStringLiteral("DocumentPreviewViewController"),
                                [] { return new DocumentPreviewViewController; });
    UIStoryboard::registerScene(kMain, QStringLiteral("SelectedFilesVC"), [] { return new SelectedFilesVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("DeletePDFPagesVC"), [] { return new DeletePDFPagesVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("OrganizedPDFVC"), [] { return new OrganizedPDFVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("PDFToPhotosVC"), [] { return new PDFToPhotosVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("SplitPDFVC"), [] { return new SplitPDFVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("FixedRangePDFVC"), [] { return new FixedRangePDFVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("LockPDFVC"), [] { return new LockPDFVC; });
    UIStoryboard::registerScene(kMain, QStringLiteral("ViewController"), [] { return new ViewController; });
    // The edit screen is passed through addContactsToPDFSegue, and that call's result is what the
    // scene returns.
    UIStoryboard::registerScene(kMain, QStringLiteral("EditTextVC"),
                                [] { return addContactsToPDFSegue(new EditTextVC); });
    UIStoryboard::registerScene(kMain, QStringLiteral("ContactsToPDFVC"), [] { return new ContactsToPDFVC; });
}
