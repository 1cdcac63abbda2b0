/*
 * Reads the window's description from the embedded Qt resource and ties the window's controls to
 * reference members by name. The references are taken once, in the constructor, so the window must
 * already hold its controls by then and must outlive the form. Two lists group controls that are
 * shown or hidden together.
 */
#include "main_form.h"

#include <QFile>


// Pulls the form description's resource into the program from the static library.
static void InitialiseFormResource() { Q_INIT_RESOURCE(main_window); }

namespace quorvel {

QByteArray ReadMainWindowDescription() {
  // Must run before the open: a resource in a static library is not registered by itself, and the
  // ":/forms" path would not be found. The helper stands outside the namespace because
  // Q_INIT_RESOURCE cannot be used inside one.
  InitialiseFormResource();
  QFile file(QStringLiteral(":/forms/main_window.json"));
  // Empty bytes stand for failure; StartProgram checks for them and reports a runtime error.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Members are initialised in the order the header declares them, whatever the order written here.
// `window` must stay declared ahead of the controls, because their lookups go through it.
MainForm::MainForm(ui::Window& mainWindow)
    : window(mainWindow),
      超级链接框1(window.Get<ui::HyperLinker>("超级链接框1")),
      树型框2(window.Get<ui::TreeBox>("树型框2")),
      按钮8(window.Get<ui::Button>("按钮8")),
      编辑框11(window.Get<ui::EditBox>("编辑框11")),
      编辑框12(window.Get<ui::EditBox>("编辑框12")),
      编辑框13(window.Get<ui::EditBox>("编辑框13")),
      编辑框14(window.Get<ui::EditBox>("编辑框14")),
      编辑框7(window.Get<ui::EditBox>("编辑框7")),
      编辑框8(window.Get<ui::EditBox>("编辑框8")),
      编辑框9(window.Get<ui::EditBox>("编辑框9")),
      编辑框10(window.Get<ui::EditBox>("编辑框10")),
      标签5(window.Get<ui::Label>("标签5")),
      时钟1(window.Get<ui::Timer>("时钟1")),
      状态条1(window.Get<ui::StatusBar>("状态条1")),
      按钮6(window.Get<ui::Button>("按钮6")),
      按钮5(window.Get<ui::Button>("按钮5")),
      外形框1(window.Get<ui::ShapeBox>("外形框1")),
      按钮3(window.Get<ui::Button>("按钮3")),
      按钮2(window.Get<ui::Button>("按钮2")),
      按钮1(window.Get<ui::Button>("按钮1")),
      标签1(window.Get<ui::Label>("标签1")),
      编辑框1(window.Get<ui::EditBox>("编辑框1")),
      树型框1(window.Get<ui::TreeBox>("树型框1")),
      编辑框2(window.Get<ui::EditBox>("编辑框2")),
      按钮7(window.Get<ui::Button>("按钮7")),
      分隔条1(window.Get<ui::SplitterBar>("分隔条1")),
      标签3(window.Get<ui::Label>("标签3")),
      编辑框3(window.Get<ui::EditBox>("编辑框3")),
      编辑框4(window.Get<ui::EditBox>("编辑框4")),
      编辑框5(window.Get<ui::EditBox>("编辑框5")),
      编辑框6(window.Get<ui::EditBox>("编辑框6")),
      标签4(window.Get<ui::Label>("标签4")) {}

// Being const does not stop this method from handing out modifiable units, since constness does
// not pass through reference members.
std::vector<ui::Unit*> MainForm::SimpleSearchRow() const { return {&标签1, &编辑框1, &按钮7}; }

std::vector<ui::Unit*> MainForm::AdvancedSearchPanel() const {
  return {&标签3, &标签4, &标签5, &编辑框3, &编辑框4, &编辑框5, &编辑框6, &编辑框7, &编辑框8,
          &编辑框9, &编辑框10, &编辑框11, &编辑框12, &编辑框13, &编辑框14, &按钮8};
}

}  // namespace quorvel
