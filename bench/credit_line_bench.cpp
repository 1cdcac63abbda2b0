// One tick of the credit line on the real main window: the timer's handler moves the link
// box a pixel and the event loop then shows it, for the shipped text's length and for a
// text of a million characters. The two should cost about the same: a tick moves the box
// and never lays its text out again.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench_application.h"
#include "credit_line.h"
#include "main_form.h"
#include "ui/form_loader.h"

namespace {

quorvel::MainForm& BenchForm() {
  static quorvel::MainForm* form = [] {
    quorvel::bench::EnsureBenchApplication();
    static std::unique_ptr<quorvel::MainForm> loaded;
    // No handlers: the benchmark runs the timer's handler itself.
    quorvel::ui::LoadStartWindow(quorvel::ReadMainWindowDescription(), [](quorvel::ui::Window& window) {
      loaded = std::make_unique<quorvel::MainForm>(window);
      return quorvel::ui::HandlerTable{};
    });
    QApplication::processEvents();
    return loaded.get();
  }();
  return *form;
}

void BM_CreditLineTick(benchmark::State& state) {
  quorvel::MainForm& form = BenchForm();
  QString text;
  const QString words = QStringLiteral("欢迎使用 Quorvel 中药查询 ");
  while (text.size() < state.range(0)) text += words;
  text.truncate(state.range(0));
  form.超级链接框1.SetCaption(quorvel::QStringToGbk(text));
  form.超级链接框1.SetLeft(200);
  QApplication::processEvents();
  for (auto _ : state) {
    quorvel::ScrollCreditLine(form);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CreditLineTick)->Arg(50)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
