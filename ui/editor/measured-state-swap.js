// Putting another document's state into the view makes the view estimate line
// sizes afresh from fixed guesses (14 px lines of 30 characters) until its first
// measure, which then finds them wrong, sizes every line again and draws a long
// line's visible part anew: one more layout of up to 10,000 characters (25 to 35 ms
// in WebKitGTK) and a second pass over the line heights of a long document. The
// new estimate starts from the sizes the view measured last instead.
//
// The view keeps those sizes internally; where a version of it keeps them
// elsewhere, the swap is the plain one.

/** `view.setState(state)`, with the view's measured line sizes carried over. */
export function setStateKeepingLineSizes(view, state) {
  const measured = view.viewState?.heightOracle;
  const sizes = measured && Object.getPrototypeOf(measured);
  const setDoc = sizes?.setDoc;
  if (typeof setDoc !== 'function' || typeof measured.lineHeight !== 'number') {
    view.setState(state);
    return;
  }
  // The new estimator is made inside setState and given its text before it estimates anything.
  sizes.setDoc = function takeMeasuredSizes(doc) {
    if (this !== measured) {
      this.lineHeight = measured.lineHeight;
      this.charWidth = measured.charWidth;
      this.textHeight = measured.textHeight;
      this.lineLength = measured.lineLength;
      this.heightSamples = { ...measured.heightSamples };
    }
    return setDoc.call(this, doc);
  };
  try {
    view.setState(state);
  } finally {
    sizes.setDoc = setDoc;
  }
}
