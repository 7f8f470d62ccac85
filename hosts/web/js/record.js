// The draw list's record as the module lays it out (DrawListPacker::Record),
// the one table of it that the painters read: each field's four-byte word,
// the flag bits and the item kinds. DrawListPackerTest reads this file and
// checks it against the C++ struct, so the two cannot drift apart.
mergeInto(LibraryManager.library, {
  $GrooveRecord: {
    words: 16,
    // Words of a record: floats, but for flags, ref and length (integers).
    kind: 0,
    x: 1,
    y: 2,
    w: 3,
    h: 4,
    pivotX: 5,
    pivotY: 6,
    rotation: 7,
    r: 8,
    g: 9,
    b: 10,
    a: 11,
    fontSize: 12,
    flags: 13,
    ref: 14,
    length: 15,
    // Bits of flags; alignH + 1 and alignV + 1 are two bits each at their shift.
    flipX: 1,
    flipY: 2,
    bold: 4,
    alignHShift: 4,
    alignVShift: 6,
    // Kinds (DrawItem::Kind).
    sprite: 0,
    rect: 1,
    text: 2,
    picture: 3,
  },
});
