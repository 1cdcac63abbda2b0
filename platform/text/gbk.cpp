#include "text/gbk.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel {

namespace {
constexpr const char* kCodec = "GB18030";

// Opening a converter finds the codec by its name and sets up its tables, which costs more
// than converting a field or a tree item's text. Each thread keeps one converter of each
// direction and starts it afresh for every text, so that no part of a character left at the
// end of one text joins the next.
QStringDecoder& Decoder() {
  thread_local QStringDecoder decoder(kCodec);
  decoder.resetState();
  return decoder;
}

QStringEncoder& Encoder() {
  thread_local QStringEncoder encoder(kCodec);
  encoder.resetState();
  return encoder;
}
}  // namespace

QString GbkToQString(std::string_view gbk) {
  return Decoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

GbkString QStringToGbk(const QString& text) {
  const QByteArray bytes = Encoder().encode(text);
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
