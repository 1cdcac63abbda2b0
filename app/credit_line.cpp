/*
 * Steps the credit link to the left on each call; a tick that finds it at -300 restarts it from
 * the window's width and still takes its step, so a width of 800 gives 799.
 */
#include "credit_line.h"

#include "main_form.h"

namespace quorvel {

namespace {
constexpr int kWrapLeft = -300;
}

void ScrollCreditLine(MainForm& form) {
  if (form.超级链接框1.Left() == kWrapLeft) form.超级链接框1.SetLeft(form.window.Width());
  form.超级链接框1.SetLeft(form.超级链接框1.Left() - 1);
  form.超级链接框1.SetTop(form.状态条1.Top() + 3);
}

}  // namespace quorvel
