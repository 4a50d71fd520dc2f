// Reading a file into an editor document. The text arrives in parts, and the editor's lines are
// made from each as it comes: a 10 MB document is ready soon after its last part.
import { HostBridge } from '../bridge/host-bridge.js';
import { EditorDocumentBuilder } from '../editor/editor-document.js';

/** The file's text, its stamp ({ modified, size }) and its editor document, fresh and clean. */
export async function readEditorDocument(path) {
  const builder = new EditorDocumentBuilder();
  const { text, stamp } = await HostBridge.readDocument(path, { onPart: (part) => builder.add(part) });
  return { text, stamp, editorDocument: builder.finish(text) };
}
