// Alert rules: placeholder until the extension rules land.
export function alertExtension() {
  return { extensions: [] };
}
