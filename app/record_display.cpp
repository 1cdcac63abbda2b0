#include "record_display.h"

#include "text/text_operations.h"

namespace quorvel {

const GbkString& DrugSelectText() {
  static const GbkString text = Gbk(
      "select 药物名称 as '【药物名称】：',类别 as '【类    别】：',英文名称 as '【英文名称】：',"
      "别名 as '【别    名】：',来源 as '【来    源】：',植物形态1&植物形态2 as '【植物形态】：',"
      "生长地 as '【生 长 地】：',采制 as '【采    制】：',化学成分 as '【化学成分】：',"
      "性味 as '【性    味】：',功能主治 as '【功能主治】：',附注 as '【附    注】：'  from drug_zb where ");
  return text;
}

void AppendRecordDisplay(herbdb::RecordSet& recordSet, ui::EditBox& pane) {
  const int fieldCount = herbdb::FieldCount(recordSet);
  for (int i = 0; i < fieldCount; ++i) {
    GbkString value;
    herbdb::ReadFieldText(recordSet, i, value);
    // The database reports an aliased column under its alias with the enclosing quotes:
    // dropping byte 1 and then byte 15 leaves the 14-byte heading.
    GbkString heading = ReplaceTextSpan(herbdb::GetFieldName(recordSet, i), 1, 1);
    heading = ReplaceTextSpan(heading, 15, 1);
    pane.SetText(pane.Text() + heading + value + "\r\n\r\n");
  }
}

}  // namespace quorvel
