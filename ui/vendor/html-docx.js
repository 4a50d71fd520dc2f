/*
 * Word packager: wraps an HTML document in a minimal word-processing package
 * whose main part only imports that HTML (an altChunk of a MIME multipart part).
 * A plain script, so the page can load it on its own before the interface
 * starts; it defines the global WordPackager and needs the global JSZip.
 */
(function (root) {
  'use strict';

  var MIME_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
  var XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';
  var PACKAGE_NS = 'http://schemas.openxmlformats.org/package/2006/';
  var OFFICE_NS = 'http://schemas.openxmlformats.org/officeDocument/2006/';
  var DRAWING_NS = 'http://schemas.openxmlformats.org/drawingml/2006/';

  var BOUNDARY = '----=mhtDocumentPart';
  var FAKE_FOLDER = 'file:///C:/fake/';

  var DEFAULT_MARGINS = { top: 1440, right: 1440, bottom: 1440, left: 1440, header: 720, footer: 720, gutter: 0 };
  // US Letter in twips.
  var PAGE_SHORT_SIDE = 12240;
  var PAGE_LONG_SIDE = 15840;

  // Declared in this order on the main document; only w and r are used.
  var DOCUMENT_NAMESPACES = [
    ['w', 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'],
    ['m', OFFICE_NS + 'math'],
    ['r', OFFICE_NS + 'relationships'],
    ['wp', DRAWING_NS + 'wordprocessingDrawing'],
    ['a', DRAWING_NS + 'main'],
    ['ns6', 'http://schemas.openxmlformats.org/schemaLibrary/2006/main'],
    ['c', DRAWING_NS + 'chart'],
    ['ns8', DRAWING_NS + 'chartDrawing'],
    ['dgm', DRAWING_NS + 'diagram'],
    ['pic', DRAWING_NS + 'picture'],
    ['ns11', DRAWING_NS + 'spreadsheetDrawing'],
    ['dsp', 'http://schemas.microsoft.com/office/drawing/2008/diagram'],
    ['ns13', 'urn:schemas-microsoft-com:office:excel'],
    ['o', 'urn:schemas-microsoft-com:office:office'],
    ['v', 'urn:schemas-microsoft-com:vml'],
    ['w10', 'urn:schemas-microsoft-com:office:word'],
    ['ns17', 'urn:schemas-microsoft-com:office:powerpoint'],
    ['odx', 'http://opendope.org/xpaths'],
    ['odc', 'http://opendope.org/conditions'],
    ['odq', 'http://opendope.org/questions'],
    ['odi', 'http://opendope.org/components'],
    ['odgm', 'http://opendope.org/SmartArt/DataHierarchy'],
    ['ns24', OFFICE_NS + 'bibliography'],
    ['ns25', DRAWING_NS + 'compatibility'],
    ['ns26', DRAWING_NS + 'lockedCanvas'],
  ];

  var CONTENT_TYPES = [
    XML_DECLARATION,
    '<Types xmlns="' + PACKAGE_NS + 'content-types">',
    '  <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
    '  <Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>',
    '  <Override PartName="/word/afchunk.mht" ContentType="message/rfc822"/>',
    '</Types>',
    '',
  ].join('\n');

  function relationships(type, target, id) {
    return [
      XML_DECLARATION,
      '<Relationships xmlns="' + PACKAGE_NS + 'relationships">',
      '  <Relationship Type="' + OFFICE_NS + 'relationships/' + type + '" Target="' + target + '" Id="' + id + '"/>',
      '</Relationships>',
      '',
    ].join('\n');
  }

  var PACKAGE_RELATIONSHIPS = relationships('officeDocument', '/word/document.xml', 'R09c83fafc067488e');
  var DOCUMENT_RELATIONSHIPS = relationships('aFChunk', '/word/afchunk.mht', 'htmlChunk');

  function mergedMargins(margins) {
    var merged = {};
    Object.keys(DEFAULT_MARGINS).forEach(function (side) {
      var given = margins && margins[side];
      merged[side] = given === undefined || given === null ? DEFAULT_MARGINS[side] : given;
    });
    return merged;
  }

  function twips(value) {
    var number = Math.round(Number(value));
    if (!isFinite(number)) throw new Error('Word packager: page measures must be numbers, got ' + value);
    return String(number);
  }

  function documentXml(options) {
    var landscape = options.orientation === 'landscape';
    var margins = mergedMargins(options.margins);
    var namespaces = DOCUMENT_NAMESPACES.map(function (entry) {
      return 'xmlns:' + entry[0] + '="' + entry[1] + '"';
    }).join(' ');
    return [
      XML_DECLARATION,
      '<w:document ' + namespaces + '>',
      '  <w:body>',
      '    <w:altChunk r:id="htmlChunk"/>',
      '    <w:sectPr>',
      '      <w:pgSz w:w="' + (landscape ? PAGE_LONG_SIDE : PAGE_SHORT_SIDE) +
        '" w:h="' + (landscape ? PAGE_SHORT_SIDE : PAGE_LONG_SIDE) +
        '" w:orient="' + (landscape ? 'landscape' : 'portrait') + '"/>',
      '      <w:pgMar w:top="' + twips(margins.top) + '" w:right="' + twips(margins.right) +
        '" w:bottom="' + twips(margins.bottom) + '" w:left="' + twips(margins.left) +
        '" w:header="' + twips(margins.header) + '" w:footer="' + twips(margins.footer) +
        '" w:gutter="' + twips(margins.gutter) + '"/>',
      '    </w:sectPr>',
      '  </w:body>',
      '</w:document>',
      '',
    ].join('\n');
  }

  // A double-quoted data address: type/subtype;encoding,data — the data runs to
  // the last quote before the next whitespace.
  var EMBEDDED_IMAGE = /"data:(\w+)\/(\w+);(\w+),(\S+)"/g;

  function imagePart(image) {
    return [
      '--' + BOUNDARY,
      'Content-Type: ' + image.type,
      'Content-Transfer-Encoding: ' + image.encoding,
      'Content-Location: ' + image.location,
      '',
      image.data,
      '',
    ].join('\n');
  }

  // The HTML goes in as quoted-printable with "=" as the only character that
  // needs escaping; embedded images become parts of their own.
  function mhtDocument(html) {
    var images = [];
    var body = html;
    if (html.indexOf('<img') !== -1) {
      body = html.replace(EMBEDDED_IMAGE, function (match, type, subtype, encoding, data) {
        var location = FAKE_FOLDER + 'image' + images.length + '.' + subtype;
        images.push({ type: type + '/' + subtype, encoding: encoding, location: location, data: data });
        return '"' + location + '"';
      });
    }
    var header = [
      'MIME-Version: 1.0',
      'Content-Type: multipart/related;',
      '    type="text/html";',
      '    boundary="' + BOUNDARY + '"',
      '',
      '',
      '--' + BOUNDARY,
      'Content-Type: text/html;',
      '    charset="utf-8"',
      'Content-Transfer-Encoding: quoted-printable',
      'Content-Location: ' + FAKE_FOLDER + 'document.html',
      '',
      '',
    ].join('\n');
    return header + body.replace(/=/g, '=3D') + '\n\n' + images.map(imagePart).join('\n') + '\n\n--' + BOUNDARY + '--\n';
  }

  // The engine's encoder is several times faster than the ZIP library's own.
  function utf8(text) {
    return new root.TextEncoder().encode(text);
  }

  function zipLibrary() {
    var JSZip = root.JSZip;
    if (typeof JSZip !== 'function') throw new Error('Word packager: JSZip is not loaded');
    return JSZip;
  }

  /** The package for `html`, as a promise of a blob; options: orientation, margins (twips). */
  function asBlob(html, options) {
    var settings = options || {};
    return Promise.resolve().then(function () {
      var JSZip = zipLibrary();
      var zip = new JSZip();
      zip.file('[Content_Types].xml', utf8(CONTENT_TYPES));
      zip.folder('_rels').file('.rels', utf8(PACKAGE_RELATIONSHIPS));
      var word = zip.folder('word');
      word.file('document.xml', utf8(documentXml(settings)));
      word.file('afchunk.mht', utf8(mhtDocument(String(html))));
      word.folder('_rels').file('document.xml.rels', utf8(DOCUMENT_RELATIONSHIPS));
      return zip.generateAsync({ type: 'uint8array', compression: 'STORE' });
    }).then(function (bytes) {
      return new root.Blob([bytes], { type: MIME_TYPE });
    });
  }

  root.WordPackager = Object.freeze({ asBlob: asBlob });
})(typeof globalThis !== 'undefined' ? globalThis : this);
