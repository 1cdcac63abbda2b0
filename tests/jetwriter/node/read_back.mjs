// Prints, as JSON, everything mdb-reader reads from a Jet file: the password, and every
// user table with its columns and rows. Dates become {"date": <milliseconds since 1970>}.
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const reader = new MDBReader(readFileSync(process.argv[2]));
const value = (v) => (v instanceof Date ? { date: v.getTime() } : v);
const result = {
  password: reader.getPassword(),
  creationDate: reader.getCreationDate()?.getTime() ?? null,
  tables: reader.getTableNames().map((name) => {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    return {
      name,
      rowCount: table.rowCount,
      columns: columns.map((c) => ({ name: c.name, type: c.type, size: c.size })),
      rows: table.getData().map((row) => columns.map((c) => value(row[c.name]))),
    };
  }),
};
process.stdout.write(JSON.stringify(result));
