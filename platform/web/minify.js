// Minifies a script of the page (terser, Debian's node-terser): shorter
// local names, no spaces or comments. Names the page and the program share
// (the properties of Module and of qorPage) are properties, which stay.
//   node minify.js IN.js OUT.js
'use strict';
// NODE_PATH names /usr/share/nodejs, where Debian keeps it.
const fs = require('fs');
const {minify} = require('terser');
const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: minify.js IN.js OUT.js');
  process.exit(2);
}
minify(fs.readFileSync(input, 'utf8'), {ecma: 2018, compress: {passes: 2}, mangle: true})
  .then((r) => fs.writeFileSync(output, r.code))
  .catch((e) => {
    console.error(`minify.js: ${input}: ${e.message}`);
    process.exit(1);
  });
