// Interim: the host bridge is not wired yet, so exports download.
export function currentHost() {
  return null;
}
