/*
 * Gives navigation bars the shell's look: the app tint colour behind white buttons and titles.
 */
#include "common/ShellAppearance.h"

#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIView.h"

namespace ShellAppearance {

void styleNavigationBar(UINavigationBar* bar) {
    bar->setPrefersLargeTitles(true);
    bar->setBarTintColor(UIColor::tintColor());
    bar->setTintColor(UIColor::whiteColor());
    bar->setTitleTextColor(UIColor::whiteColor());
}

}  // namespace ShellAppearance
