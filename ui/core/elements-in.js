// Finding elements among the top-level nodes a render put in.

// One query per node pays off for an edit's few nodes; past this many, one
// query over the whole tree is cheaper.
const MANY_NODES = 500;

/**
 * The elements matching `selector` among `nodes` and their descendants; all of
 * `root`'s when `nodes` is null (anything may have changed) or too many to go
 * through one by one.
 */
export function elementsIn(nodes, selector, root) {
  if (!nodes || nodes.length > MANY_NODES) return [...root.querySelectorAll(selector)];
  return nodes.flatMap((node) => {
    if (node.nodeType !== Node.ELEMENT_NODE) return [];
    return node.matches(selector) ? [node] : [...node.querySelectorAll(selector)];
  });
}
