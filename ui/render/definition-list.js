// Definition-list rule: placeholder until the extension rules land.
export function definitionListExtension() {
  return { extensions: [] };
}
