#pragma once

namespace quorvel::ui {

// The platform's own texts in Chinese, as on the Chinese desktop the program was made for:
// the message boxes' buttons, the edit boxes' context menus, the print and file dialogs and
// their questions. Qt's translations of them are loaded once, before the first window is
// made; without them installed the texts stay Qt's English.
void InstallPlatformTranslations();

}  // namespace quorvel::ui
