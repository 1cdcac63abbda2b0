#include "text/gbk.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel {

namespace {
constexpr const char* kCodec = "GB18030";
}

QString GbkToQString(std::string_view gbk) {
  QStringDecoder decoder(kCodec);
  return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

GbkString QStringToGbk(const QString& text) {
  QStringEncoder encoder(kCodec);
  const QByteArray bytes = encoder.encode(text);
  return GbkString(bytes.constData(), static_cast<size_t>(bytes.size()));
}

GbkString Gbk(std::string_view utf8) {
  return QStringToGbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string GbkToUtf8(std::string_view gbk) {
  const QByteArray bytes = GbkToQString(gbk).toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace quorvel
