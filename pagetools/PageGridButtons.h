#pragma once

class UIButton;

// The two bottom buttons of the page tools: picking (light) and saving (filled accent).
namespace PageGridButtons {
void style(UIButton* pickButton, UIButton* saveButton);
}
