#include "ui/platform_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quorvel::ui {

void InstallPlatformTranslations() {
  // Lives as long as the application; loading it a second time would change nothing.
  static QTranslator* installed = nullptr;
  if (installed != nullptr) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

}  // namespace quorvel::ui
