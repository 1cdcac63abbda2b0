#pragma once

#include <memory>

#include "main_form.h"
#include "ui/form_loader.h"

namespace quorvel {

// Makes the main form over the loaded window, gives the credit line its text and link from
// the settings, and returns the handlers of the window's events by the names the form
// description binds.
ui::HandlerTable PrepareMainForm(std::unique_ptr<MainForm>& form, ui::Window& window);

}  // namespace quorvel
