#pragma once

class UIButton;

// The two bottom buttons of the page tools and the merge screen: picking (light) and acting
// (filled accent).
namespace PageGridButtons {
void style(UIButton* pickButton, UIButton* saveButton);
}
