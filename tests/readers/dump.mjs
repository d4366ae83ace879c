// Prints what mdb-reader reads from a Jet file, as one line of JSON:
//   node dump.mjs FILE        -> {"format": "Jet3" | "Jet4", "tables": [user tables in catalog order],
//                                 "system": [system tables], "data": {TABLE: <table>, ...}}
//   node dump.mjs FILE TABLE  -> <table> of any table, system ones too
// where <table> is {"name", "rowCount", "columns": [{name, type, size}], "rows": [[...], ...]}.
// Values are what mdb-reader returns: null, booleans, numbers, strings; a
// date becomes its ISO text, binary data {"bytes": hex}, and a number JSON
// cannot hold {"number": "NaN" | "Infinity" | "-Infinity" | "-0"}.
// Jet3 text (table and column names too) is decoded as code page 932, the
// code page of this project's databases; see cp932-hook.mjs.
import { readFileSync } from "node:fs";
import { register } from "node:module";

register("./cp932-hook.mjs", import.meta.url);
const { default: MDBReader } = await import("mdb-reader");

const [file, tableName] = process.argv.slice(2);
if (!file) {
  console.error("usage: node dump.mjs FILE [TABLE]");
  process.exit(2);
}

const buffer = readFileSync(file);
const jet3 = buffer.length > 0x14 && buffer[0x14] === 0;
const cp932 = new TextDecoder("shift_jis");
const text = (s) => (jet3 ? cp932.decode(Buffer.from(s, "latin1")) : s);

function value(v) {
  if (v instanceof Date) return v.toISOString();
  if (typeof v === "string") return text(v);
  if (typeof v === "number") {
    if (Number.isNaN(v)) return { number: "NaN" };
    if (v === Infinity) return { number: "Infinity" };
    if (v === -Infinity) return { number: "-Infinity" };
    if (Object.is(v, -0)) return { number: "-0" };
  }
  if (Buffer.isBuffer(v)) return { bytes: v.toString("hex") };
  return v;
}

function dumpTable(reader, stored) {
  const table = reader.getTable(stored);
  const columns = table.getColumns();
  return {
    name: text(table.name),
    rowCount: table.rowCount,
    columns: columns.map((c) => ({ name: text(c.name), type: c.type, size: c.size })),
    rows: table.getData().map((row) => columns.map((c) => value(row[c.name]))),
  };
}

try {
  const reader = new MDBReader(buffer);
  const user = reader.getTableNames();
  const all = reader.getTableNames({ normalTables: true, systemTables: true });
  let result;
  if (tableName === undefined) {
    const data = {};
    for (const name of user) data[text(name)] = dumpTable(reader, name);
    result = {
      format: jet3 ? "Jet3" : "Jet4",
      tables: user.map(text),
      system: all.filter((n) => !user.includes(n)).map(text),
      data,
    };
  } else {
    const stored = all.find((n) => text(n) === tableName);
    if (stored === undefined) throw new Error(`no table named ${tableName}`);
    result = dumpTable(reader, stored);
  }
  // ASCII only, other characters escaped: no reader of this output may
  // trip over encodings (Qt's drops a U+FEFF that starts a string).
  const json = JSON.stringify(result).replace(
    /[\u007f-\uffff]/g,
    (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"),
  );
  process.stdout.write(json + "\n");
} catch (e) {
  console.error(`mdb-reader: ${e && e.stack ? e.stack : e}`);
  process.exit(1);
}
