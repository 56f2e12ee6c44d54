# نصوص شاشات Quorix Mail Repair باللغة العربية.
# المعرّفات نفسها وبالترتيب نفسه وبالمتغيرات نفسها كما في الفهرس المرجعي pt-BR.

## عام

voltar = رجوع
so-leitura = للقراءة فقط
passo = الخطوة { $n } من 4
passo-nome = الخطوة { $n } من 4 · { $nome }
pasta-reparados = الملفات المصلحة

## شريط العنوان

tb-original = الملف الأصلي محمي
tb-tema = التبديل بين المظهر الفاتح والداكن
tb-idioma = اللغة
tb-minimizar = تصغير
tb-maximizar = تكبير أو استعادة
tb-fechar = إغلاق

## الحكم

estado-integro-chip = سليم
estado-integro-titulo = صندوق البريد سليم
estado-reparavel-chip = قابل للإصلاح
estado-reparavel-titulo = يمكن حفظ جميع الرسائل
estado-parcial-chip = استرداد جزئي
estado-parcial-titulo = يمكن حفظ صندوق البريد، مع بعض الرسائل الناقصة
estado-sem-conteudo-chip = لا توجد رسائل
estado-sem-conteudo-titulo = لم نعثر على أي رسائل في هذا الملف

## الخطوات (الشريط الجانبي)

trilho-titulo = الخطوات
tela-caixa = صندوق البريد
tela-diagnostico = التشخيص
tela-salvar = الحفظ
tela-relatorio = التقرير
trilho-lendo = جارٍ قراءة صندوق البريد…
trilho-nao-leu = تعذّرت القراءة
trilho-andamento = جارٍ الحفظ…
trilho-concluido = تم الحفظ
trilho-falhou = لم يتم الحفظ
trilho-escolha = اختر الصيغة
trilho-original-dica = يُقرأ الملف الأصلي فقط ولا يُعدَّل أبدًا.
trilho-original = الأصل
trilho-nunca-alterado = لا يُعدَّل أبدًا
modo = الوضع
modo-guiado = موجَّه
modo-tecnico = تقني
sobre-versao = الإصدار { $versao }

## 1. صندوق البريد

caixa-titulo = اختر صندوق البريد
caixa-lead = افتح ملف PST أو OST أو MBOX الذي به مشكلة. سنفحصه دون أن نغيّر فيه شيئًا.
caixa-arraste = اسحب ملف صندوق البريد إلى هنا
caixa-arraste-outra = اسحب ملفًا آخر لاستبداله
caixa-formatos = PST أو OST أو MBOX، بأي حجم
caixa-escolher = اختيار ملف
caixa-tipo-ost = صندوق بريد Outlook غير المتصل (OST)
caixa-tipo-pst = ملف بيانات Outlook ‏(PST)
caixa-tipo-mbox = صندوق بريد MBOX
caixa-tirar = إزالة { $nome }
promessa-intacto = يبقى الأصل سليمًا
promessa-intacto-texto = يُقرأ الملف فقط، وتذهب النتيجة إلى مجلد جديد.
promessa-previa = شاهد قبل الحفظ
promessa-previa-texto = تصفّح المجلدات واقرأ الرسائل المستردّة.
promessa-local = كل شيء على حاسوبك
promessa-local-texto = لا يُرسَل أي شيء عبر الإنترنت.
caixa-onde = يحفظ Outlook صناديق البريد عادةً في المستندات › ملفات Outlook، أو في AppData › Local › Microsoft › Outlook.
caixa-pronta = تم اختيار الملف. لن يُعدَّل الأصل.
caixa-escolha = اختر ملفًا للبدء.
caixa-examinar = فحص صندوق البريد

## 2. التشخيص

diag-examinando = جارٍ فحص صندوق البريد…
diag-nao-leu = تعذّرت قراءة صندوق البريد هذا
diag-lead = نتحقق من كل رسالة وكل مجلد. لا يُكتب أي شيء في هذه الخطوة.
diag-trocar = تغيير الملف
diag-nada-gravado = لم يُكتب أي شيء حتى الآن.
diag-salvar-converter = حفظ أو تحويل
diag-escolher = اختيار طريقة الحفظ
diag-conferindo = جارٍ التحقق من { $feitos } من { $total ->
    [one] رسالة واحدة
    [two] رسالتين
    [few] { $total } رسائل
   *[other] { $total } رسالة
}
diag-indices = جارٍ قراءة فهارس الملف…
diag-varrendo = جارٍ قراءة رسائل صندوق البريد…
diag-demora = قد تستغرق صناديق البريد الكبيرة بضع دقائق.
diag-pastas = المجلدات
diag-pastas-h = التي تحوي رسائل
diag-mensagens = الرسائل
diag-mensagens-h = الموجودة في صندوق البريد
diag-incompletas = ناقصة
diag-incompletas-h = تعود وبعض أجزائها مفقود
diag-ilegiveis = غير مقروءة
diag-ilegiveis-h = لم يعد من الممكن قراءتها
diag-integra-dica = لا يحتاج صندوق البريد إلى إصلاح، لكن يمكنك حفظ نسخة منه أو تحويله إلى صيغة أخرى.
resumo-sem-conteudo = لا توجد في هذا الملف رسائل بريد إلكتروني لحفظها.
resumo-integro = { $n ->
    [one] رسالة واحدة بحالة ممتازة.
    [two] رسالتان بحالة ممتازة.
    [few] { $n } رسائل بحالة ممتازة.
   *[other] { $n } رسالة بحالة ممتازة.
}
resumo-reparavel = { $n ->
    [one] عُثر على رسالة واحدة، وهي كاملة بعد الإصلاح.
    [two] عُثر على رسالتين، وكلتاهما كاملة بعد الإصلاح.
    [few] عُثر على { $n } رسائل، كلها كاملة بعد الإصلاح.
   *[other] عُثر على { $n } رسالة، كلها كاملة بعد الإصلاح.
}
resumo-parcial = { $n ->
    [one] عُثر على رسالة واحدة
    [two] عُثر على رسالتين
    [few] عُثر على { $n } رسائل
   *[other] عُثر على { $n } رسالة
}؛ { $ruins ->
    [one] واحدة منها ناقصة أو لم يعد من الممكن قراءتها
    [two] اثنتان منها ناقصتان أو لم يعد من الممكن قراءتهما
   *[other] منها { $ruins } ناقصة أو لم يعد من الممكن قراءتها
}.

## المعاينة

previa-titulo = المعاينة
previa-dica = شاهد ما سيُحفظ. لا شيء هنا يغيّر الملف.
previa-pastas = المجلدات
previa-mensagens = الرسائل
previa-sem-remetente = (بلا مرسِل)
previa-sem-assunto = (بلا موضوع)
previa-sem-nome = (بلا اسم)
previa-sem-texto = (رسالة بلا نص)
previa-mais = عرض المزيد (المتبقي { $n })
previa-so-subpastas = لا يحوي هذا المجلد سوى مجلدات فرعية.
previa-escolha = اختر رسالة لقراءتها.
previa-ilegivel = تعذّرت قراءة هذه الرسالة.
previa-de = من
previa-para = إلى
previa-data = التاريخ
previa-danificada = هذه الرسالة تالفة: قد تكون بعض أجزائها مفقودة.

## 3. الحفظ

fmt-pst = ملف PST جديد
fmt-pst-texto = ملف PST جديد بترميز Unicode يفتحه Outlook مباشرة.
fmt-mbox = MBOX
fmt-mbox-texto = ملف لكل مجلد، لبرامج مثل Thunderbird وApple Mail.
fmt-eml = رسائل EML
fmt-eml-texto = ملف لكل رسالة، يفتحه أي برنامج بريد.
salvar-titulo = كيف تريد الحفظ؟
salvar-lead = تذهب النتيجة إلى مجلد { $pasta } بجوار الأصل. لا يُكتب فوق أي ملف.
salvar-formato = الصيغة
salvar-recomendado = موصى به
salvar-mbox-pst = لا يمكن تحويل صندوق MBOX إلى PST: اختر MBOX أو EML.
dividir-titulo = تقسيم ملف PST
dividir-dica = تُفتح الملفات الأصغر أسرع في Outlook.
dividir = التقسيم
dividir-nao = ملف واحد
dividir-ano = ملف لكل سنة
dividir-tamanho = حسب الحجم
dividir-gb = أقصى حجم لكل جزء، بالغيغابايت
dividir-minimo = يجب ألا يقل حجم كل جزء عن 0.1 غيغابايت.
salvar-protegido = يبقى الأصل محميًا.
salvar-como = الحفظ بصيغة { $formato }

## جارٍ الحفظ

tarefa-inicio = التحقق من الأصل
tarefa-gravacao = كتابة الرسائل
tarefa-fim = التحقق والإنهاء
licao-inicio = أولًا، بصمة رقمية
licao-gravacao = رسالة تلو الأخرى
licao-fim = التحقق الأخير
licao-trabalhando = جارٍ العمل
licao-preparando = جارٍ التحضير
licao-abrindo = جارٍ فتح صندوق البريد لبدء الكتابة.
licao-titulo = في هذه الأثناء
salvando-pronto = تم!
salvando-falhou = تعذّر الحفظ
salvando-como = جارٍ الحفظ بصيغة { $formato }
salvando-gravadas = عدد الرسائل المكتوبة حتى الآن: { $n }.
salvando-preparando = جارٍ التحضير للحفظ…
salvando-demora = قد يستغرق ذلك بضع دقائق. لا تغلق النافذة.
salvando-ver = عرض التقرير

## مراحل السجل (الوضع التقني)

etapa-inicio = البدء
etapa-leitura = القراءة
etapa-gravacao = الكتابة
etapa-fim = النهاية

## 4. التقرير

rel-pronto = تم حفظ صندوق البريد
rel-pronto-texto = توجد في مجلد { $pasta } بجوار الأصل.
rel-falhou = لم يُحفظ صندوق البريد
rel-falhou-texto = بقي الأصل كما كان. السبب موضّح أدناه.
rel-salvas = المحفوظة
rel-salvas-h = رسائل مكتوبة
rel-incompletas = الناقصة
rel-incompletas-h = كُتبت وبعض أجزائها مفقود
rel-original = الأصل
rel-intacto = سليم
rel-atencao = انتبه
rel-sha = تم التحقق بـ SHA-256
rel-relatorio = التقرير
rel-salvo = محفوظ
rel-mostrar = إظهار
rel-abrir = فتح
rel-verificacao = التحقق
rel-verificacao-ok = لم يتغير الأصل.
rel-verificacao-ver = تغيّر الأصل أثناء العمل: افحص الملف.
rel-versao = الإصدار
rel-outlook = لفتحه في Outlook: ملف › فتح وتصدير › فتح ملف بيانات Outlook، ثم اختر ملف PST في مجلد { $pasta }.
rel-outra = إصلاح صندوق بريد آخر
rel-abrir-pasta = فتح مجلد { $pasta }
rel-nao-abriu = تعذّر فتح { $caminho }.

## نافذة الملفات

dialogo-titulo = اختيار صندوق البريد
dialogo-caixas = صناديق البريد
dialogo-todos = كل الملفات

## بيانات نموذجية (فقط لعرض الصفحة خارج البرنامج)

amostra-caminho = C:\Users\ana\Documents\Outlook Files\ana.pst
amostra-tamanho = 2.4 GB
amostra-descricao = ملف بيانات Outlook ‏(PST بترميز Unicode)
amostra-achado = في 3 رسائل مرفقات تعذّرت قراءتها كاملة.
amostra-raiz = صندوق بريد سلمى
amostra-entrada = البريد الوارد
amostra-enviados = العناصر المرسلة
amostra-projetos = المشاريع
amostra-arquivo = الأرشيف
amostra-pessoa-1 = ليلى حداد
amostra-pessoa-2 = كريم منصور
amostra-pessoa-3 = دينا سالم
amostra-assunto-1 = العرض المعدّل للعميل
amostra-assunto-2 = اجتماع يوم الخميس
amostra-assunto-3 = صور الرحلة
amostra-assunto-4 = تقرير المبيعات الشهري
amostra-corpo = مرحبًا سلمى،{"\u000A"}{"\u000A"}إليك النسخة المعدّلة من العرض. غيّرت مواعيد المرحلة الثانية وأضفت ميزانية التدريب.{"\u000A"}{"\u000A"}مع التحية،{"\u000A"}ليلى
amostra-anexo-1 = العرض-v3.pdf
amostra-anexo-2 = الميزانية.xlsx
amostra-diario-inicio = أُخذت البصمة الرقمية للأصل.
amostra-diario-gravacao = جارٍ كتابة الرسائل في المجلد الجديد.
amostra-diario-fim = أُعيد التحقق من الأصل: لم يتغير.
