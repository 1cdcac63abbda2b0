#pragma once

// The main window as the handlers see it: every control by its name, the windowless units
// with their behaviour, and the groups the view modes show and hide.

#include <QByteArray>
#include <memory>
#include <vector>

#include "herbdb/units/database_units.h"
#include "printer/printer_unit.h"
#include "ui/controls.h"
#include "ui/form_loader.h"
#include "ui/window.h"

namespace quorvel {

// The main window's form description, compiled into the program; empty when it cannot be
// read.
QByteArray ReadMainWindowDescription();

struct MainForm {
  explicit MainForm(ui::Window& mainWindow);
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // 标签1, 编辑框1 and 按钮7.
  std::vector<ui::Unit*> SimpleSearchRow() const;
  // 标签3 to 标签5, 编辑框3 to 编辑框14 and 按钮8.
  std::vector<ui::Unit*> AdvancedSearchPanel() const;

  ui::Window& window;
  // The controls in control order.
  ui::HyperLinker& 超级链接框1;
  ui::TreeBox& 树型框2;
  ui::Button& 按钮8;
  ui::EditBox& 编辑框11;
  ui::EditBox& 编辑框12;
  ui::EditBox& 编辑框13;
  ui::EditBox& 编辑框14;
  ui::EditBox& 编辑框7;
  ui::EditBox& 编辑框8;
  ui::EditBox& 编辑框9;
  ui::EditBox& 编辑框10;
  ui::Label& 标签5;
  ui::Timer& 时钟1;
  ui::StatusBar& 状态条1;
  ui::Button& 按钮6;
  ui::Button& 按钮5;
  ui::ShapeBox& 外形框1;
  ui::Button& 按钮3;
  ui::Button& 按钮2;
  ui::Button& 按钮1;
  ui::Label& 标签1;
  ui::EditBox& 编辑框1;
  ui::TreeBox& 树型框1;
  ui::EditBox& 编辑框2;
  ui::Button& 按钮7;
  ui::SplitterBar& 分隔条1;
  ui::Label& 标签3;
  ui::EditBox& 编辑框3;
  ui::EditBox& 编辑框4;
  ui::EditBox& 编辑框5;
  ui::EditBox& 编辑框6;
  ui::Label& 标签4;

  // The windowless units: the form lists them, these carry their behaviour.
  printing::PrinterUnit 打印机1;
  herbdb::Connection 数据库连接1;
  herbdb::RecordSet 记录集1;
};

}  // namespace quorvel
