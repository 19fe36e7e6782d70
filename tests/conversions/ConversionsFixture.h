#pragma once

#include <QTest>

#include "../app/AppFixture.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsVC.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"

// The app launched with its tools tab selected, and the grid's tiles within reach.
struct ToolsTab {
    LaunchedApp app;
    ConvertionsVC* grid = nullptr;

    ToolsTab() {
        auto* tabs = app.container()->findChild<TabBarVC*>();
        tabs->setSelectedIndex(0);
        grid = app.container()->findChild<ConvertionsVC*>();
        grid->view();
    }
    TabBarVC* tabs() const { return app.container()->findChild<TabBarVC*>(); }

    // Taps the tile at section.item as a person does, once the grid is filled.
    bool tap(int section, int item) const {
        const IndexPath path = IndexPath::forRow(item, section);
        if (!QTest::qWaitFor([&] { return grid->collectionViewConvertions->numberOfSections() > section; }))
            return false;
        grid->collectionViewConvertions->tapItemAtIndexPath(path);
        return true;
    }
    // The import picker the tile presented, once it is up.
    UIDocumentPickerViewController* picker() const {
        const auto presented = [&] {
            return qobject_cast<UIDocumentPickerViewController*>(grid->presentedViewController());
        };
        return QTest::qWaitFor([&] { return presented() != nullptr; }) ? presented() : nullptr;
    }
};
