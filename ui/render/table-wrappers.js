/** Wraps every table so a wide one scrolls sideways inside the preview (exports keep bare tables). */
export function wrapTables(html) {
  return html.replaceAll('<table>', '<div class="table-wrapper"><table>').replaceAll('</table>', '</table></div>');
}

/** False only for HTML that wrapTables leaves as it is. */
export const holdsTableTag = (html) => html.includes('table>');
