// A module hook for mdb-reader, which decodes Jet3 text as Windows-1252
// with no option to change it. The hook swaps that decoder for one that
// keeps every byte as the character of the same number, so dump.mjs gets
// the stored bytes back and decodes them as code page 932.
const decoder = "/mdb-reader/lib/node/dependencies/iconv-lite/index.js";

export async function load(url, context, nextLoad) {
  if (url.endsWith(decoder)) {
    return {
      format: "module",
      shortCircuit: true,
      source: 'export function decodeWindows1252(buffer) { return buffer.toString("latin1"); }\n',
    };
  }
  return nextLoad(url, context);
}
