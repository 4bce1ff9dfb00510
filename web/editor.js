// The editor for script files (CodeMirror): Haskell highlighting, line
// numbers, undo, search.  Tab indents; Escape then Tab (or Ctrl+M, which
// toggles it) lets Tab move the focus on, so the keyboard alone can leave.
import { EditorState, Compartment } from '@codemirror/state';
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
  highlightSpecialChars,
} from '@codemirror/view';
import {
  defaultKeymap, history, historyKeymap, indentWithTab, temporarilySetTabFocusMode,
} from '@codemirror/commands';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import {
  StreamLanguage, syntaxHighlighting, defaultHighlightStyle, bracketMatching, indentUnit,
} from '@codemirror/language';
import { haskell } from '@codemirror/legacy-modes/mode/haskell';

const haskellLanguage = StreamLanguage.define(haskell);

export class Editor {
  // `onChange` is told whenever the text changes by the user's hand.
  constructor(parent, { onChange, onSave }) {
    this.readOnly = new Compartment();
    this.language = new Compartment();
    this.quiet = false;  // set while the text is replaced, not edited
    this.view = new EditorView({
      parent,
      state: EditorState.create({
        doc: '',
        extensions: [
          lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), history(), drawSelection(),
          highlightActiveLine(), highlightSelectionMatches(), bracketMatching(),
          syntaxHighlighting(defaultHighlightStyle, { fallback: true }),
          indentUnit.of('  '),
          this.language.of([]),
          this.readOnly.of(EditorState.readOnly.of(true)),
          keymap.of([
            { key: 'Mod-s', run: () => { onSave(); return true; }, preventDefault: true },
            ...defaultKeymap, ...historyKeymap, ...searchKeymap, indentWithTab,
            { key: 'Escape', run: temporarilySetTabFocusMode },
          ]),
          EditorView.updateListener.of((update) => {
            if (update.docChanged && !this.quiet) onChange();
          }),
          EditorView.contentAttributes.of({ 'aria-label': 'Script editor' }),
        ],
      }),
    });
  }

  get text() {
    return this.view.state.doc.toString();
  }

  // Shows `text`, editable or not, with Haskell highlighting for scripts.
  show(text, { editable, script }) {
    this.quiet = true;
    this.view.dispatch({
      changes: { from: 0, to: this.view.state.doc.length, insert: text },
      effects: [
        this.readOnly.reconfigure(EditorState.readOnly.of(!editable)),
        this.language.reconfigure(script ? haskellLanguage : []),
      ],
      selection: { anchor: 0 },
      scrollIntoView: true,
    });
    this.quiet = false;
  }

  // Puts the cursor at the start of the line (counted from 1) and shows it.
  goToLine(line) {
    const doc = this.view.state.doc;
    const at = doc.line(Math.min(Math.max(line, 1), doc.lines)).from;
    this.view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: 'center' }) });
  }

  focus() {
    this.view.focus();
  }
}
