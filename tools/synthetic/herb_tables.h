#pragma once

// The herb database's four tables as the program reads them, without rows: the one layout
// that the synthetic databases and the tests' databases share.

#include "jet_writer.h"

namespace quorvel::herbtables {

// drug_zb: the key 编号 and the thirteen columns of a medicine, in table order.
jet::Table DrugTable();
// drug_lb: 编号 and the category name.
jet::Table CategoryTable();
// help_lb: 编号 and the topic title.
jet::Table HelpTopicTable();
// help_zb: 编号, the help text and its topic number LB.
jet::Table HelpTextTable();

}  // namespace quorvel::herbtables
