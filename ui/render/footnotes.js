// Footnote rules: placeholder until the extension rules land.
export function footnoteExtension() {
  return { extensions: [] };
}
